// KivCodeEditTypeInfo: its constructor, destructor and record methods, and SetLanguage.
#include <algorithm>

#include "editor/component/editor_globals.h"
#include "editor/component/method_support.h"
#include "editor/document/edit_info.h"

HostValue ConstructLanguageRecord(KivCodeEditTypeInfo& record, const MethodArgs&) {
    delete record.info;  // a constructor run twice must not leak the first definition
    record.info = new EditInfo(GetEditorGlobals().pools);
    return HostValue::None();
}

HostValue DestroyLanguageRecord(KivCodeEditTypeInfo& record, const MethodArgs&) {
    delete record.info;
    record.info = nullptr;
    return HostValue::None();
}

HostValue SetKeywordCaseSensitiveMethod(KivCodeEditTypeInfo& record, const MethodArgs& args) {
    if (record.info != nullptr) record.info->SetKeywordCaseSensitive(args.Bool(0));
    return HostValue::None();
}

HostValue SetDelimitersMethod(KivCodeEditTypeInfo& record, const MethodArgs& args) {
    if (record.info != nullptr) record.info->SetDelimiters(args.Text(0).c_str());
    return HostValue::None();
}

HostValue SetRuleMethod(KivCodeEditTypeInfo& record, const MethodArgs& args) {
    if (record.info != nullptr) {
        record.info->SetRule(args.Int(0), args.Text(1).c_str(), args.Text(2).c_str());
    }
    return HostValue::None();
}

HostValue SetClassColourMethod(KivCodeEditTypeInfo& record, const MethodArgs& args) {
    if (record.info != nullptr) {
        record.info->SetClassColour(args.Int(0), static_cast<platform::COLORREF>(args.Int(1)));
    }
    return HostValue::None();
}

HostValue AddKeywordClassMethod(KivCodeEditTypeInfo& record, const MethodArgs& args) {
    if (record.info == nullptr) return HostValue::Int(-1);
    return HostValue::Int(record.info->AddKeywordClass(
        args.Text(0).c_str(), static_cast<platform::COLORREF>(args.Int(1))));
}

HostValue AddKeywordMethod(KivCodeEditTypeInfo& record, const MethodArgs& args) {
    if (record.info != nullptr) record.info->AddKeyword(args.Int(0), args.Text(1).c_str());
    return HostValue::None();
}

// The wrap setting SetLanguage applies to a wrapped text: mode 0 off, 1 at the window's edge,
// 2 at `column` pixels.
HostValue SetWrapModeMethod(KivCodeEditTypeInfo& record, const MethodArgs& args) {
    if (record.info != nullptr) {
        record.info->WrapMode = std::clamp(args.Int(0), 0, 2);
        record.info->WrapColumn = std::max(args.Int(1), 0);
    }
    return HostValue::None();
}

// The document's views take the definition (the record must outlive them), the document takes
// its four display flags, and a wrapped text is wrapped again with the definition's setting.
HostValue SetLanguageMethod(CKivCodeEditorWnd& unit, const MethodArgs& args) {
    const KivCodeEditTypeInfo* record = args[0].AsRecord();
    EditInfo* info = record != nullptr && record->info != nullptr
                         ? record->info
                         : &GetEditorGlobals().defaultEditInfo;
    CPfxEditDoc& doc = *unit.m_pDoc;
    for (CPfxEditViewBase* base : {doc.firstView, doc.secondView}) {
        if (auto* view = dynamic_cast<CPfxEditView*>(base)) view->SetEditInfo(info);
    }
    doc.ShowRuler = info->ShowRuler;
    doc.ShowLineNumbers = info->ShowLineNumbers;
    doc.ShowLineBreaks = info->ShowLineBreaks;
    doc.ShowWhitespace = info->ShowWhitespace;
    auto* first = dynamic_cast<CPfxEditView*>(doc.firstView);
    if (first == nullptr) return HostValue::None();
    first->UpdateViews(kHintEverything, 0, -1);
    if (doc.wrapMode != 0) first->SetWrapMode(info->WrapMode, info->WrapColumn);
    return HostValue::None();
}
