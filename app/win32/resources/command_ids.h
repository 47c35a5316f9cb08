/* The main window's command ids for the resource script; the same numbers as app::Command. */
#pragma once

#define IDM_NEW 100
#define IDM_OPEN 101
#define IDM_SAVE 102
#define IDM_SAVE_AS 103
#define IDM_PRINT_PREVIEW 104
#define IDM_PRINT 105
#define IDM_EXIT 106
#define IDM_UNDO 107
#define IDM_REDO 108
#define IDM_CUT 109
#define IDM_COPY 110
#define IDM_PASTE 111
#define IDM_DELETE_SELECTION 112
#define IDM_DELETE_LINE 113
#define IDM_SELECT_ALL 114
#define IDM_TRIM_TRAILING_BLANKS 115
#define IDM_TABS_TO_SPACES 116
#define IDM_SPACES_TO_TABS 117
#define IDM_UPPER_CASE 118
#define IDM_LOWER_CASE 119
#define IDM_SWAP_CASE 120
#define IDM_CAPITALISE_WORDS 121
#define IDM_FONT 122
#define IDM_TOGGLE_WHITESPACE 123
#define IDM_TOGGLE_LINE_BREAKS 124
#define IDM_TOGGLE_LINE_NUMBERS 125
#define IDM_TOGGLE_RULER 126
#define IDM_TOGGLE_READ_ONLY 127
#define IDM_TOGGLE_WORD_WRAP 128
#define IDM_FIND 129
#define IDM_FIND_NEXT 130
#define IDM_FIND_PREVIOUS 131
#define IDM_REPLACE 132
#define IDM_GO_TO_LINE 133
#define IDM_GO_TO_MATCHING_WORD 134
#define IDM_TOGGLE_BOOKMARK 135
#define IDM_NEXT_BOOKMARK 136
#define IDM_PREVIOUS_BOOKMARK 137
#define IDM_CLEAR_BOOKMARKS 138
#define IDM_COMPILE_TO_INLINE_CODE 139
#define IDM_COMPILE_TO_FILE 140
#define IDM_IMPORT_STATEMENTS 141
#define IDM_TRIAL_RUN 142
#define IDM_ABOUT 143
#define IDM_TOGGLE_BYTES_MARGIN 144

/* Resources of the main window. */
#define IDR_MAIN_MENU 1
#define IDR_ACCELERATORS 1
#define IDI_PROGRAM 1
/* The tool bar's own pictures after the system's standard ones: go to line, the two builds, the trial run;
   light grey (192, 192, 192) is the transparent colour, as for every tool-bar strip. */
#define IDB_TOOL_EXTRA 1
