// A PostScript printer for the printing tests: installed in the test's own Wine prefix on the
// system's PostScript driver with a printer description of ours, made the default printer, and
// removed again afterwards.
#pragma once

#include <string>
#include <vector>

#include "platform/win32/windows_api.h"
// After windows.h, which it needs.
#include <winspool.h>

namespace printing_test {

// A4 at 600 dpi with a quarter-inch border the printer cannot reach; in colour.
inline constexpr char kPrinterDescription[] = R"ppd(*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "PELLICOR.PPD"
*Manufacturer: "Pellicor"
*Product: "(Pellicor Test)"
*ModelName: "Pellicor Test PostScript"
*ShortNickName: "Pellicor Test PostScript"
*NickName: "Pellicor Test PostScript"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: True
*DefaultColorSpace: RGB
*TTRasterizer: Type42
*DefaultResolution: 600dpi
*OpenUI *PageSize/Page Size: PickOne
*DefaultPageSize: A4
*PageSize A4/A4: "<</PageSize[595 842]>>setpagedevice"
*CloseUI: *PageSize
*OpenUI *PageRegion: PickOne
*DefaultPageRegion: A4
*PageRegion A4/A4: "<</PageSize[595 842]>>setpagedevice"
*CloseUI: *PageRegion
*DefaultImageableArea: A4
*ImageableArea A4/A4: "18 18 577 824"
*DefaultPaperDimension: A4
*PaperDimension A4/A4: "595 842"
)ppd";

// Installs the test printer step by step in the constructor; each step stops at its first failure
// and leaves its reason in m_why, so Ready() is true only when every step worked. The destructor
// removes the printer and restores the previous default printer, but only the parts that were
// actually set up.
class TestPrinter {
public:
    static constexpr const wchar_t* kName = L"Pellicor Test PostScript";

    TestPrinter() {
        wchar_t directory[MAX_PATH] = {};
        DWORD needed = 0;
        // Level 1 fills the buffer with a wide path; the size passed is in bytes, so sizeof gives
        // MAX_PATH wide characters.
        if (!::GetPrinterDriverDirectoryW(nullptr, nullptr, 1, reinterpret_cast<BYTE*>(directory),
                                          sizeof directory, &needed)) {
            m_why = "no printer driver directory";
            return;
        }
        // pDataFile below names the description without a directory, so it is written into the
        // directory the driver's files are taken from.
        if (!WriteDescription(std::wstring(directory) + L"\\pellicor_test.ppd")) {
            m_why = "cannot write the printer description";
            return;
        }
        DRIVER_INFO_3W driver{};
        driver.cVersion = 3;
        driver.pName = const_cast<wchar_t*>(kName);
        driver.pDriverPath = const_cast<wchar_t*>(L"wineps.drv");
        driver.pConfigFile = const_cast<wchar_t*>(L"wineps.drv");
        driver.pDataFile = const_cast<wchar_t*>(L"pellicor_test.ppd");
        // The driver and configuration files both name the existing PostScript driver; only the
        // data file is ours.
        if (!::AddPrinterDriverExW(nullptr, 3, reinterpret_cast<BYTE*>(&driver),
                                   APD_COPY_NEW_FILES)) {
            m_why = "the system's PostScript driver is not there (not Wine?)";
            return;
        }
        // AddPrinterW fails when a printer of that name already exists, so one left behind is
        // removed first.
        RemoveLeftover();
        PRINTER_INFO_2W info{};
        info.pPrinterName = const_cast<wchar_t*>(kName);
        info.pDriverName = const_cast<wchar_t*>(kName);
        info.pPortName = const_cast<wchar_t*>(L"FILE:");
        info.pPrintProcessor = const_cast<wchar_t*>(L"WinPrint");
        info.pDatatype = const_cast<wchar_t*>(L"RAW");
        // From here on m_printer is set, and the destructor deletes the printer even if a later
        // step fails.
        m_printer = ::AddPrinterW(nullptr, 2, reinterpret_cast<BYTE*>(&info));
        if (m_printer == nullptr) {
            m_why = "cannot add a printer";
            return;
        }
        // When there is no default printer, or its name does not fit in 256 units,
        // GetDefaultPrinterW fails. m_previousDefault then stays empty, and the destructor
        // restores nothing.
        wchar_t previous[256] = {};
        DWORD length = static_cast<DWORD>(std::size(previous));
        if (::GetDefaultPrinterW(previous, &length)) m_previousDefault = previous;
        if (!::SetDefaultPrinterW(kName)) {
            m_why = "cannot make the test printer the default one";
            return;
        }
        m_ready = true;
    }

    ~TestPrinter() {
        // DeletePrinter works through the open handle, so ClosePrinter comes after it. The driver
        // and the written description stay installed.
        if (m_printer != nullptr) {
            ::DeletePrinter(m_printer);
            ::ClosePrinter(m_printer);
        }
        if (!m_previousDefault.empty()) ::SetDefaultPrinterW(m_previousDefault.c_str());
    }
    TestPrinter(const TestPrinter&) = delete;
    TestPrinter& operator=(const TestPrinter&) = delete;

    bool Ready() const { return m_ready; }
    const std::string& Why() const { return m_why; }

    // The printer's default job settings print in greys only, or in colour.
    bool SetMonochrome(bool monochrome) {
        // A first call with no output buffer returns the size the settings need in bytes,
        // including the driver's private data after DEVMODEW. That is why the buffer is a byte
        // vector and not a bare DEVMODEW.
        const LONG size = ::DocumentPropertiesW(nullptr, m_printer, const_cast<wchar_t*>(kName),
                                                nullptr, nullptr, 0);
        if (size <= 0) return false;
        std::vector<BYTE> buffer(static_cast<size_t>(size));
        auto* mode = reinterpret_cast<DEVMODEW*>(buffer.data());
        // DM_OUT_BUFFER fills the buffer with the printer's current default job settings, which
        // are edited and written back.
        if (::DocumentPropertiesW(nullptr, m_printer, const_cast<wchar_t*>(kName), mode, nullptr,
                                  DM_OUT_BUFFER) != IDOK) {
            return false;
        }
        // The DM_COLOR bit marks dmColor as a field that is set.
        mode->dmFields |= DM_COLOR;
        mode->dmColor = monochrome ? DMCOLOR_MONOCHROME : DMCOLOR_COLOR;
        // Level 9 stores the settings as the user's default for this printer, so documents started
        // afterwards get them.
        PRINTER_INFO_9W settings{mode};
        return ::SetPrinterW(m_printer, 9, reinterpret_cast<BYTE*>(&settings), 0) != 0;
    }

private:
    // A printer an interrupted run left behind.
    static void RemoveLeftover() {
        HANDLE leftover = nullptr;
        // DeletePrinter needs delete rights on the handle, hence full access. When the open fails,
        // there is no leftover to remove.
        PRINTER_DEFAULTSW access{nullptr, nullptr, PRINTER_ALL_ACCESS};
        if (!::OpenPrinterW(const_cast<wchar_t*>(kName), &leftover, &access)) return;
        ::DeletePrinter(leftover);
        ::ClosePrinter(leftover);
    }

    static bool WriteDescription(const std::wstring& path) {
        // CREATE_ALWAYS replaces a description left by an earlier run.
        HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) return false;
        DWORD written = 0;
        // The raw string's terminating NUL is not written.
        const DWORD size = static_cast<DWORD>(sizeof kPrinterDescription - 1);
        // A short write counts as a failure, and the handle is closed in either case.
        const bool ok =
            ::WriteFile(file, kPrinterDescription, size, &written, nullptr) && written == size;
        ::CloseHandle(file);
        return ok;
    }

    HANDLE m_printer = nullptr;
    std::wstring m_previousDefault;
    bool m_ready = false;
    std::string m_why;
};

}  // namespace printing_test
