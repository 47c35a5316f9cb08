// The application's language record: a record held by the component host, filled through the
// record's numbered methods, applied to the editor with SetLanguage.
#pragma once

#include <cstdint>
#include <vector>

#include "app/logic/unit_host.h"
#include "app/nasm/language_record.h"

namespace app {

class ComponentLanguage : public nasm::LanguageRecord {
public:
    // Runs the record's constructor (method 41) in the host.
    explicit ComponentLanguage(UnitHost& host);
    // Runs its destructor (method 42); every unit it was applied to must be gone.
    ~ComponentLanguage() override;
    ComponentLanguage(const ComponentLanguage&) = delete;
    ComponentLanguage& operator=(const ComponentLanguage&) = delete;

    // The record as a method argument (for SetLanguage).
    HostValue AsArgument() const;

    // ---- record methods 19 to 24 ----
    void SetKeywordCaseSensitive(bool caseSensitive) override;
    void SetDelimiters(const char* delimiters) override;
    void SetRule(int slot, const char* openText, const char* closeText) override;
    void SetClassColour(int index, uint32_t colour) override;
    int AddKeywordClass(const char* name, uint32_t colour) override;
    void AddKeyword(int classIndex, const char* word) override;

    // The wrap setting that applying the record keeps on a wrapped text (mode 0 off, 1 at the
    // window's edge, 2 at `column` pixels).
    void SetWrapMode(int mode, int column);

private:
    HostValue Call(int number, std::vector<HostValue> args);

    UnitHost& m_host;
    int m_record = 0;  // the host's number for the record
};

}  // namespace app
