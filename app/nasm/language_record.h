// The six language-record calls the NASM scheme needs, so it can fill any record that offers
// them (the component's published record, or the editor's EditInfo directly).
#pragma once

#include <cstdint>

namespace nasm {

// Texts are 0-terminated bytes of the process's ANSI code page; colours are COLORREF values.
class LanguageRecord {
public:
    virtual ~LanguageRecord() = default;
    virtual void SetKeywordCaseSensitive(bool caseSensitive) = 0;
    virtual void SetDelimiters(const char* delimiters) = 0;
    virtual void SetRule(int slot, const char* openText, const char* closeText) = 0;
    virtual void SetClassColour(int index, uint32_t colour) = 0;
    // The index of the new class, or -1 when none is free.
    virtual int AddKeywordClass(const char* name, uint32_t colour) = 0;
    virtual void AddKeyword(int classIndex, const char* word) = 0;
};

}  // namespace nasm
