// Framework document: open and save around Serialize, with atomic replacement of the file.
#include "platform/document.h"

#include <algorithm>
#include <cstring>

#include "platform/archive.h"
#include "platform/exceptions.h"
#include "platform/file.h"

namespace platform {

const CRuntimeClass CView::runtimeClass = {"CView", &CObject::runtimeClass, nullptr};
const CRuntimeClass* CView::GetRuntimeClass() const {
    return &runtimeClass;
}

// Detaches from the document so that its view list never keeps a pointer to a destroyed view.
CView::~CView() {
    if (m_pDocument != nullptr) m_pDocument->RemoveView(this);
}

const CRuntimeClass CDocument::runtimeClass = {"CDocument", &CObject::runtimeClass, nullptr};
const CRuntimeClass* CDocument::GetRuntimeClass() const {
    return &runtimeClass;
}

// Clears each view's back-pointer so that a view destroyed later does not call RemoveView on this
// freed document.
CDocument::~CDocument() {
    for (CView* view : m_views) view->m_pDocument = nullptr;
}

void CDocument::SetPathName(const std::string& path) {
    m_pathName = path;
    // The title is whatever follows the last slash or backslash: "C:\docs\a.txt" gives "a.txt", a
    // bare "a.txt" stays whole, and a trailing separator gives an empty title.
    const size_t slash = path.find_last_of("/\\");
    m_title = slash == std::string::npos ? path : path.substr(slash + 1);
}

// A view owned by another document leaves that document's list first. Adding the same view twice
// keeps one entry but still calls OnChangedViewList.
void CDocument::AddView(CView* view) {
    if (view->m_pDocument != nullptr && view->m_pDocument != this) {
        view->m_pDocument->RemoveView(view);
    }
    if (std::find(m_views.begin(), m_views.end(), view) == m_views.end()) {
        m_views.push_back(view);
    }
    view->m_pDocument = this;
    OnChangedViewList();
}

void CDocument::RemoveView(CView* view) {
    auto it = std::find(m_views.begin(), m_views.end(), view);
    // A view that is not in the list changes nothing and sends no notification.
    if (it == m_views.end()) return;
    m_views.erase(it);
    view->m_pDocument = nullptr;
    OnChangedViewList();
}

bool CDocument::OnNewDocument() {
    DeleteContents();
    m_pathName.clear();
    SetModifiedFlag(false);
    return true;
}

bool CDocument::OnOpenDocument(const std::string& path) {
    CFile file;
    // The open fails before DeleteContents, so the current contents survive a file that cannot be
    // opened.
    if (!file.Open(path, CFile::modeRead)) {
        CFileException error(file.LastError(), path);
        ReportSaveLoadException(path, &error, false);
        return false;
    }
    DeleteContents();
    SetModifiedFlag(true);  // dirty while loading
    try {
        CArchive archive(&file, CArchive::load);
        Serialize(archive);
    } catch (const std::exception& error) {
        // Partial contents from a failed Serialize are dropped, and the modified flag stays true.
        DeleteContents();
        ReportSaveLoadException(path, &error, false);
        return false;
    }
    SetModifiedFlag(false);
    m_lastError.clear();
    return true;
}

bool CDocument::OnSaveDocument(const std::string& path) {
    CAtomicFile file;
    if (!file.Open(path, CFile::modeWrite)) {
        CFileException error(file.LastError(), path);
        ReportSaveLoadException(path, &error, true);
        return false;
    }
    try {
        CArchive archive(&file, CArchive::store);
        Serialize(archive);
        // Buffered archive bytes must reach the file before Commit replaces the target.
        archive.Flush();
        file.Commit();
    } catch (const std::exception& error) {
        ReportSaveLoadException(path, &error, true);
        return false;  // the temporary file is removed by ~CAtomicFile
    }
    SetModifiedFlag(false);
    m_lastError.clear();
    return true;
}

void CDocument::ReportSaveLoadException(const std::string& path, const std::exception* error,
                                        bool saving) {
    m_lastError = std::string(saving ? "Cannot save " : "Cannot open ") + path;
    // A CUserException adds no detail, so the message is only "Cannot open <path>". Any other
    // exception appends its what() text.
    if (error != nullptr && dynamic_cast<const CUserException*>(error) == nullptr) {
        m_lastError += ": ";
        m_lastError += error->what();
    }
}

}  // namespace platform
