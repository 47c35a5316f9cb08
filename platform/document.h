// Framework document and view base classes: title, path, modified flag, view list, open/save.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/runtime_class.h"
#include "platform/window.h"

namespace platform {

class CArchive;
class CDocument;
class PrintDevice;
struct PrintInfo;

// A view is a window showing a document.
class CView : public CWnd {
    PFX_DECLARE_DYNAMIC(CView)
public:
    ~CView() override;
    CDocument* GetDocument() const { return m_pDocument; }
    // The frame's initial update: the document is ready to be shown.
    virtual void OnInitialUpdate() {}

    // ---- Printing (print.cpp) ----------------------------------------------------------------
    // The framework calls these in this order: prepare, begin, for each page prepare-DC then
    // print, end. OnPreparePrinting returns false to cancel the job.
    virtual bool OnPreparePrinting(PrintInfo& info) { return DoPreparePrinting(info); }
    virtual void OnBeginPrinting(PrintDevice& device, PrintInfo& info) {}
    virtual void OnPrepareDC(PrintDevice& device, PrintInfo& info) {}
    virtual void OnPrint(PrintDevice& device, PrintInfo& info) {}
    virtual void OnEndPrinting(PrintDevice& device, PrintInfo& info) {}
    // The print dialog unless the job is a preview or direct; false when cancelled or when
    // the host offers no printing.
    bool DoPreparePrinting(PrintInfo& info);
    // The print and preview commands. OnFilePrint returns false only when the job failed
    // (a cancelled dialog is not a failure); OnFilePrintPreview false when no preview opened.
    bool OnFilePrint(bool direct = false);
    bool OnFilePrintPreview();

protected:
    friend class CDocument;
    CDocument* m_pDocument = nullptr;
};

class CDocument : public CObject {
    PFX_DECLARE_DYNAMIC(CDocument)
public:
    CDocument() = default;
    ~CDocument() override;
    CDocument(const CDocument&) = delete;
    CDocument& operator=(const CDocument&) = delete;

    const std::string& GetTitle() const { return m_title; }
    void SetTitle(const std::string& title) { m_title = title; }
    const std::string& GetPathName() const { return m_pathName; }
    // Sets the path and makes its file name the title.
    void SetPathName(const std::string& path);

    bool IsModified() const { return m_modified; }
    virtual void SetModifiedFlag(bool modified = true) { m_modified = modified; }

    // View list. Adding or removing a view calls OnChangedViewList.
    void AddView(CView* view);
    void RemoveView(CView* view);
    const std::vector<CView*>& Views() const { return m_views; }
    virtual void OnChangedViewList() {}

    // Empties the document, clears the path and the modified flag.
    virtual bool OnNewDocument();
    // Opens the file and loads it through Serialize. A file that cannot be opened leaves the
    // document as it was; a failure while loading leaves it emptied. false on failure, with
    // the reason in LastError().
    virtual bool OnOpenDocument(const std::string& path);
    // Saves through Serialize into a temporary file beside `path` and renames it over the
    // target only when everything was written; on failure the old file is untouched, the
    // modified flag stays set and false is returned, with the reason in LastError().
    virtual bool OnSaveDocument(const std::string& path);
    virtual void DeleteContents() {}
    virtual void Serialize(CArchive& archive) {}

    // Why the last open or save failed ("" after a success).
    const std::string& LastError() const { return m_lastError; }

protected:
    // Called with the failure of an open or save; records the message.
    virtual void ReportSaveLoadException(const std::string& path, const std::exception* error,
                                         bool saving);
    // For refusals a derived document decides before any file is touched.
    void SetLastError(std::string message) { m_lastError = std::move(message); }

private:
    std::string m_title;
    std::string m_pathName;
    bool m_modified = false;
    std::vector<CView*> m_views;
    std::string m_lastError;
};

}  // namespace platform
