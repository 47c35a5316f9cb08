// A test host with one unit, and helpers to build design records and read references.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "editor/component/test_host.h"
#include "platform/font.h"

// The record layout written out field by field, so a test sees the bytes it expects.
inline std::vector<uint8_t> DesignBytes(int32_t version, const platform::LogFont& font,
                                        std::vector<int32_t> flags) {
    std::vector<uint8_t> out;
    auto put = [&](int32_t v) {
        // Writes each value low byte first, through uint32_t so negative heights keep their
        // two's-complement bits.
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
    };
    put(version);
    // After the version and 60 (8 bytes) come the font's five 32-bit fields, its eight single
    // bytes and all 32 bytes of lfFaceName, then 4 bytes for each flag.
    put(60);
    put(font.lfHeight);
    put(font.lfWidth);
    put(font.lfEscapement);
    put(font.lfOrientation);
    put(font.lfWeight);
    for (uint8_t b : {font.lfItalic, font.lfUnderline, font.lfStrikeOut, font.lfCharSet,
                      font.lfOutPrecision, font.lfClipPrecision, font.lfQuality,
                      font.lfPitchAndFamily}) {
        out.push_back(b);
    }
    out.insert(out.end(), font.lfFaceName, font.lfFaceName + 32);
    for (int32_t flag : flags) put(flag);
    return out;
}

inline platform::LogFont FaceFont(const char* face, int32_t height = -16, int32_t weight = 400) {
    platform::LogFont font;
    font.lfHeight = height;
    font.lfWeight = weight;
    // strncpy fills the rest of lfFaceName with zero bytes, so the 32 bytes DesignBytes copies
    // hold nothing stray after a short name.
    std::strncpy(font.lfFaceName, face, sizeof font.lfFaceName);
    return font;
}

inline HostValue::FontBytes FontBytesOf(const platform::LogFont& font) {
    const std::vector<uint8_t> record = DesignBytes(1, font, {});
    HostValue::FontBytes bytes{};
    // Skips the 8 bytes of version and 60, so the copy starts at lfHeight; the size of FontBytes
    // decides how much of the font record is taken.
    std::memcpy(bytes.data(), record.data() + 8, bytes.size());
    return bytes;
}

// Property and method numbers as the host uses them.
enum Prop {
    // Numbers count up from 8, so kReadOnly is 13, kCanPaste 23 and kLostCharacters 27.
    kFont = 8, kShowLineNumbers, kShowRuler, kShowLineBreaks, kShowWhitespace, kReadOnly,
    kOverwriteMode, kTitle, kModified, kHasSelection, kCanUndo, kCanRedo, kHasEditableText,
    kCanCut, kCanCopy, kCanPaste, kCanPasteColumn, kWrapOff, kColumnSelection, kLostCharacters
};

enum Method {
    // Numbers count up from 0, so mInsertTextAt is 40; mGetContextMenuPosition is set to 43, so no
    // name here has 41 or 42.
    mGetSelection = 0, mDeleteRange, mChangeCase, mLoadFromFile, mSaveToFile, mSetLanguage,
    mGetCaretPosition, mNextBookmark, mGoToPosition, mSetBookmark, mPrint, mGetSelectedText,
    mGetLineLength, mFindText, mSelectRange, mGetText, mTabsToSpaces, mSetText,
    mCapitaliseWords, mSetKeywordCaseSensitive, mSetDelimiters, mSetRule, mSetClassColour,
    mAddKeywordClass, mAddKeyword, mPrintPreview, mCut, mPaste, mCopy, mUndo, mRedo, mSwapCase,
    mPreviousBookmark, mGoToMatchingWord, mGetLineCount, mReplaceText, mGetTextLength,
    mSpacesToTabs, mClearBookmarks, mTrimTrailingBlanks, mInsertTextAt,
    mGetContextMenuPosition = 43
};

// Members are set up in the order they are declared, so host exists before unit is created on it;
// each test gets its own host with one 640 by 480 unit.
struct ComponentTest : ::testing::Test {
    std::unique_ptr<ComponentTestHost> host = ComponentTestHost::Create();
    int unit = host->CreateUnit({}, 640, 480, false);

    HostValue Call(int number, std::vector<HostValue> args = {}) {
        return host->CallMethod(unit, number, std::move(args));
    }
    std::string Text() { return Call(mGetText).AsText(); }
    void SetText(const std::string& text) { Call(mSetText, {HostValue::Text(text)}); }
    bool Prop(int index) { return host->ReadProperty(unit, index).AsBool(); }
};
