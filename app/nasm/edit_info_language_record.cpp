// Forwards each record call to EditInfo unchanged.
#include "app/nasm/edit_info_language_record.h"

#include "editor/document/edit_info.h"

namespace nasm {

// Each call goes straight to the EditInfo bound at construction, and the record keeps no state of
// its own, so that EditInfo must outlive this record.
void EditInfoLanguageRecord::SetKeywordCaseSensitive(bool caseSensitive) {
    m_info.SetKeywordCaseSensitive(caseSensitive);
}

void EditInfoLanguageRecord::SetDelimiters(const char* delimiters) {
    m_info.SetDelimiters(delimiters);
}

void EditInfoLanguageRecord::SetRule(int slot, const char* openText, const char* closeText) {
    m_info.SetRule(slot, openText, closeText);
}

void EditInfoLanguageRecord::SetClassColour(int index, uint32_t colour) {
    m_info.SetClassColour(index, colour);
}

// EditInfo's class index is handed back unchanged, so the caller passes that same index to
// AddKeyword and SetClassColour.
int EditInfoLanguageRecord::AddKeywordClass(const char* name, uint32_t colour) {
    return m_info.AddKeywordClass(name, colour);
}

void EditInfoLanguageRecord::AddKeyword(int classIndex, const char* word) {
    m_info.AddKeyword(classIndex, word);
}

}  // namespace nasm
