// The text form in which a host hands the component a list of per-line annotations.
#pragma once

#include <string>
#include <vector>

// One annotation: a 0-based line, a kind (the method that takes the list says what kinds
// mean) and a text of code-page bytes.
struct AnnotationEntry {
    int line = 0;
    int kind = 0;
    std::string text;
    friend bool operator==(const AnnotationEntry&, const AnnotationEntry&) = default;
};

// One entry per line of the list: "line<TAB>kind<TAB>text<LF>". Tabs and line breaks inside
// a text become spaces, so any text survives the trip as one line.
std::string PackAnnotations(const std::vector<AnnotationEntry>& entries);
// Entries that do not start with a number and a kind are skipped; a missing text is empty.
std::vector<AnnotationEntry> UnpackAnnotations(const std::string& packed);
