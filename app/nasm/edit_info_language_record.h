// LanguageRecord over the editor's own EditInfo, for the developer program and tests.
#pragma once

#include "app/nasm/language_record.h"

class EditInfo;

namespace nasm {

class EditInfoLanguageRecord final : public LanguageRecord {
public:
    explicit EditInfoLanguageRecord(EditInfo& info) : m_info(info) {}
    void SetKeywordCaseSensitive(bool caseSensitive) override;
    void SetDelimiters(const char* delimiters) override;
    void SetRule(int slot, const char* openText, const char* closeText) override;
    void SetClassColour(int index, uint32_t colour) override;
    int AddKeywordClass(const char* name, uint32_t colour) override;
    void AddKeyword(int classIndex, const char* word) override;

private:
    EditInfo& m_info;
};

}  // namespace nasm
