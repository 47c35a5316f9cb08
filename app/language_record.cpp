// The application's language record over the component's record methods.
#include "app/language_record.h"

#include "app/component_host/qt_component_host.h"

namespace app {
namespace {

// These numbers are passed unchanged to CallRecordMethod, and each wrapper below sends exactly one
// of them.
enum RecordMethod {
    kSetKeywordCaseSensitive = 19,
    kSetDelimiters = 20,
    kSetRule = 21,
    kSetClassColour = 22,
    kAddKeywordClass = 23,
    kAddKeyword = 24,
    kSetWrapMode = 44,
};

component_host::QtComponentHost& Host() {
    return component_host::QtComponentHost::Instance();
}

}  // namespace

// Each LanguageRecord creates one language record in the host and deletes it in its destructor, so
// the record lives exactly as long as this object.
LanguageRecord::LanguageRecord() : m_record(Host().NewLanguage()) {}

LanguageRecord::~LanguageRecord() {
    Host().DeleteLanguage(m_record);
}

// The setters below discard the returned value; only AddKeywordClass reads it.
HostValue LanguageRecord::Call(int number, std::vector<HostValue> args) {
    return Host().CallRecordMethod(m_record, number, std::move(args));
}

HostValue LanguageRecord::AsArgument() const {
    return HostValue::Record(m_record);
}

void LanguageRecord::SetKeywordCaseSensitive(bool caseSensitive) {
    Call(kSetKeywordCaseSensitive, {HostValue::Bool(caseSensitive)});
}

void LanguageRecord::SetDelimiters(const char* delimiters) {
    Call(kSetDelimiters, {HostValue::Text(delimiters)});
}

void LanguageRecord::SetRule(int slot, const char* openText, const char* closeText) {
    Call(kSetRule, {HostValue::Int(slot), HostValue::Text(openText), HostValue::Text(closeText)});
}

void LanguageRecord::SetClassColour(int index, uint32_t colour) {
    // The colour's bits travel in a signed Int, so values above 0x7FFFFFFF arrive as negative
    // numbers.
    Call(kSetClassColour, {HostValue::Int(index), HostValue::Int(static_cast<int32_t>(colour))});
}

// The host's answer is the class index that AddKeyword expects as its first argument.
int LanguageRecord::AddKeywordClass(const char* name, uint32_t colour) {
    return Call(kAddKeywordClass, {HostValue::Text(name), HostValue::Int(static_cast<int32_t>(colour))})
        .AsInt();
}

void LanguageRecord::AddKeyword(int classIndex, const char* word) {
    Call(kAddKeyword, {HostValue::Int(classIndex), HostValue::Text(word)});
}

void LanguageRecord::SetWrapMode(int mode, int column) {
    Call(kSetWrapMode, {HostValue::Int(mode), HostValue::Int(column)});
}

}  // namespace app
