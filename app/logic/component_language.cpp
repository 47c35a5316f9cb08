// The application's language record over the component's record methods.
#include "app/logic/component_language.h"

namespace app {
namespace {

// The record method numbers that Call passes to the host with the record's number; each setter
// below sends exactly one of them.
enum RecordMethod {
    kSetKeywordCaseSensitive = 19,
    kSetDelimiters = 20,
    kSetRule = 21,
    kSetClassColour = 22,
    kAddKeywordClass = 23,
    kAddKeyword = 24,
    kSetWrapMode = 44,
};

}  // namespace

// The host hands out a number for a new record; every later call names the record by that number
// until the destructor deletes it.
ComponentLanguage::ComponentLanguage(UnitHost& host) : m_host(host), m_record(host.NewLanguage()) {}

ComponentLanguage::~ComponentLanguage() {
    m_host.DeleteLanguage(m_record);
}

// Every setter goes through here, with the argument list moved on to the host.
HostValue ComponentLanguage::Call(int number, std::vector<HostValue> args) {
    return m_host.CallRecordMethod(m_record, number, std::move(args));
}

HostValue ComponentLanguage::AsArgument() const {
    return HostValue::Record(m_record);
}

void ComponentLanguage::SetKeywordCaseSensitive(bool caseSensitive) {
    Call(kSetKeywordCaseSensitive, {HostValue::Bool(caseSensitive)});
}

void ComponentLanguage::SetDelimiters(const char* delimiters) {
    Call(kSetDelimiters, {HostValue::Text(delimiters)});
}

void ComponentLanguage::SetRule(int slot, const char* openText, const char* closeText) {
    Call(kSetRule, {HostValue::Int(slot), HostValue::Text(openText), HostValue::Text(closeText)});
}

void ComponentLanguage::SetClassColour(int index, uint32_t colour) {
    // HostValue::Int is signed, so the colour's 32 bits go over unchanged as an int32_t;
    // 0xFF000000 is sent as -16777216.
    Call(kSetClassColour, {HostValue::Int(index), HostValue::Int(static_cast<int32_t>(colour))});
}

int ComponentLanguage::AddKeywordClass(const char* name, uint32_t colour) {
    // The host's reply is read back as an integer and returned to the caller.
    return Call(kAddKeywordClass,
                {HostValue::Text(name), HostValue::Int(static_cast<int32_t>(colour))})
        .AsInt();
}

void ComponentLanguage::AddKeyword(int classIndex, const char* word) {
    Call(kAddKeyword, {HostValue::Int(classIndex), HostValue::Text(word)});
}

void ComponentLanguage::SetWrapMode(int mode, int column) {
    Call(kSetWrapMode, {HostValue::Int(mode), HostValue::Int(column)});
}

}  // namespace app
