// The in-page error guard of file views on Windows: a read fault inside a guarded view turns
// the view into zeros and a flag instead of a crash; faults elsewhere pass on untouched.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/file.h"
#include "platform/file_mapping.h"

// After the project headers: windows.h defines VK_ macros that would rename their keys.
#include <windows.h>

namespace platform {
namespace {

// What the system raises when a page of a view cannot be read: parameter 1 is the address.
void RaiseInPageError(const void* address) {
    const ULONG_PTR parameters[3] = {0, reinterpret_cast<ULONG_PTR>(address),
                                     static_cast<ULONG_PTR>(0xC000009C)};  // device data error
    RaiseException(EXCEPTION_IN_PAGE_ERROR, 0, 3, parameters);
}

// Catches the in-page errors no other handler took, so the test sees them instead of dying.
int g_unhandled = 0;
LONG CALLBACK CountUnhandled(EXCEPTION_POINTERS* info) {
    if (info->ExceptionRecord->ExceptionCode != EXCEPTION_IN_PAGE_ERROR)
        return EXCEPTION_CONTINUE_SEARCH;
    ++g_unhandled;
    return EXCEPTION_CONTINUE_EXECUTION;
}

struct MappedFile : ::testing::Test {
    std::filesystem::path path = std::filesystem::temp_directory_path() /
                                 ("pellicor-guard-" + std::to_string(GetCurrentProcessId()));
    std::string bytes = std::string(3 * 4096 + 100, 'x');
    CFile file;
    FileMapping mapping;
    void* last = nullptr;

    void SetUp() override {
        std::ofstream(path, std::ios::binary)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        ASSERT_TRUE(file.Open(path.string(), CFile::modeRead));
        ASSERT_EQ(mapping.MapFile(&file, static_cast<int64_t>(bytes.size())), 1);
        // Added last: it sees only what the guard passed on.
        last = AddVectoredExceptionHandler(0, CountUnhandled);
        g_unhandled = 0;
    }
    void TearDown() override {
        RemoveVectoredExceptionHandler(last);
        mapping.Close();
        file.Close();
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
    }
};

TEST_F(MappedFile, AnInPageErrorInTheViewGivesZerosAndAFault) {
    ASSERT_EQ(mapping.Data()[5000], 'x');
    RaiseInPageError(mapping.Data() + 5000);
    EXPECT_EQ(g_unhandled, 0) << "the guard let the fault through";
    // The read goes on over zeros, from the start of the view to its end.
    EXPECT_EQ(mapping.Data()[0], '\0');
    EXPECT_EQ(mapping.Data()[5000], '\0');
    EXPECT_EQ(mapping.Data()[bytes.size() - 1], '\0');
    mapping.Close();
    EXPECT_TRUE(mapping.Faulted());
}

TEST_F(MappedFile, AFaultOutsideTheViewIsNotTaken) {
    static char elsewhere[16];
    RaiseInPageError(elsewhere);
    EXPECT_EQ(g_unhandled, 1);
    EXPECT_EQ(mapping.Data()[0], 'x');
    mapping.Close();
    EXPECT_FALSE(mapping.Faulted());
}

TEST_F(MappedFile, AViewMadeOfAFileShorterThanMeasuredReadsAsZerosAndFaults) {
    mapping.Close();
    ASSERT_FALSE(mapping.Faulted());
    // Measured at its old length, mapped after it shrank.
    ASSERT_EQ(mapping.MapFile(&file, static_cast<int64_t>(bytes.size()) + 8192), 1);
    EXPECT_EQ(mapping.Data()[0], '\0');
    mapping.Close();
    EXPECT_TRUE(mapping.Faulted());
}

}  // namespace
}  // namespace platform
