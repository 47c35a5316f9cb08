// Methods that annotate the unit's lines: bytes margin texts, error and warning marks, and the
// execution line.
#include "editor/component/annotation_list.h"
#include "editor/component/method_support.h"

// Kinds 2 are warnings, anything else errors; a later entry for the same line wins.
HostValue SetLineMarksMethod(CKivCodeEditorWnd& unit, const MethodArgs& args) {
    std::map<int, LineMarkNote> marks;
    for (AnnotationEntry& entry : UnpackAnnotations(args.Text(0))) {
        if (entry.line < 0) continue;
        const int kind = entry.kind == 2 ? LineMarkNote::kWarning : LineMarkNote::kError;
        marks[entry.line] = LineMarkNote{kind, std::move(entry.text)};
    }
    unit.m_pView->SetLineMarks(std::move(marks));
    return HostValue::None();
}

HostValue SetLineBytesTextsMethod(CKivCodeEditorWnd& unit, const MethodArgs& args) {
    std::map<int, std::string> texts;
    for (AnnotationEntry& entry : UnpackAnnotations(args.Text(0))) {
        if (entry.line >= 0) texts[entry.line] = std::move(entry.text);
    }
    unit.m_pView->SetMarginTexts(std::move(texts));
    return HostValue::None();
}

HostValue SetBytesMarginVisibleMethod(CKivCodeEditorWnd& unit, const MethodArgs& args) {
    unit.m_pView->SetBytesMarginVisible(args.Bool(0));
    return HostValue::None();
}

// A line outside the text removes the mark.
HostValue SetExecutionLineMethod(CKivCodeEditorWnd& unit, const MethodArgs& args) {
    unit.m_pView->SetExecutionLine(args.Int(0));
    return HostValue::None();
}
