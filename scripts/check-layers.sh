#!/usr/bin/env bash
# Fails when a folder includes a header from a layer it must not depend on.
# Direction: app -> component -> view -> document; every layer -> platform;
# platform/qt, platform/win32 and platform/headless -> platform only; only platform/qt and app
# include Qt,
# and in app/nasm only its Qt windows and wait (the converter links no Qt). app/logic, the
# application's decisions for every shell, includes no toolkit, no windows.h and no shell.
set -u
root=${1:-.}
cd "$root" || exit 2
status=0

check() {  # folder, forbidden include pattern, reason[, file prefix to skip]; no subfolders
    local folder=$1 pattern=$2 reason=$3
    [ -d "$folder" ] || return 0
    local hits
    # Without a prefix nothing is skipped (an empty one would match, and skip, every file).
    local skip=${4:-}
    hits=$(find "$folder" -maxdepth 1 \( -name '*.h' -o -name '*.cpp' \) ! -name "${skip:-/}*" | sort |
        xargs -r grep -nE "^[[:space:]]*#[[:space:]]*include[[:space:]]*[<\"]($pattern)" 2>/dev/null)
    if [ -n "$hits" ]; then
        echo "layering: $folder must not include $reason:"
        echo "$hits"
        status=1
    fi
}

qt='Q[A-Za-z]+|Qt[A-Za-z]*/'
check platform "editor/|app/|platform/qt/|platform/headless/|$qt" "editor, app, Qt or platform implementations"
# platform/headless/editor is the test editor: it wires a view to the headless window.
# headless_editor.* is the test editor: a document and a view on the headless window.
check platform/headless "editor/|app/|platform/qt/|$qt" "editor, app or Qt" headless_editor
check platform/headless "editor/component/|app/|platform/qt/|$qt" "component, app or Qt"
check platform/qt "editor/|app/|platform/headless/" "editor, app or headless"
check platform/win32 "editor/|app/|platform/qt/|platform/headless/|$qt" "editor, app, Qt or headless"
check editor/document "editor/view/|editor/component/|app/|platform/qt/|platform/headless/|$qt" "view, component, app, Qt or platform implementations"
check editor/view "editor/component/|app/|platform/qt/|platform/headless/|$qt" "component, app, Qt or platform implementations"
check editor/component "app/|platform/qt/|platform/headless/|$qt" "app, Qt or platform implementations" test_host
# test_host.* is the test host: units on headless windows.
check editor/component "app/|platform/qt/|$qt" "app or Qt"
win32_api='windows\.h|platform/win32/'
check app/logic "$qt|$win32_api|platform/qt/|platform/headless/|app/qt/|app/win32/|app/nasm/(qt_|output_window|result_window)" "Qt, windows.h, a platform implementation or a shell"
# app/qt is the Qt shell; it may not reach into another shell.
check app/qt "app/win32/|platform/win32/|windows\.h" "the Win32 shell or windows.h"
# app/win32 is the Win32 shell: no Qt, no Qt shell, no headless windows, and windows.h only
# through the platform's header.
check app/win32 "$qt|app/qt/|platform/qt/|platform/headless/|app/nasm/(qt_|output_window|result_window)|windows\.h" "Qt, the Qt shell, headless windows or windows.h directly"
# app/cli: the commands without a window; no toolkit, no shell, no application logic.
check app/cli "$qt|$win32_api|platform/qt/|platform/headless/|app/qt/|app/win32/|app/logic/|app/nasm/(qt_|output_window|result_window)" "Qt, windows.h, a platform implementation, a shell or the application logic"
# app/emulator: trial runs in the emulator; no toolkit, no shell, no application logic (which
# uses it).
check app/emulator "$qt|$win32_api|platform/qt/|platform/headless/|app/qt/|app/win32/|app/logic/|app/cli/|app/nasm/(qt_|output_window|result_window)" "Qt, windows.h, a platform implementation, a shell, the application logic or the command dispatcher"
# app/importer turns statements back into source on top of the build core: no toolkit, no
# windows.h, no editor, and nothing of the application above it.
check app/importer "$qt|$win32_api|platform/qt/|platform/headless/|editor/|app/logic/|app/qt/|app/win32/|app/cli/|app/emulator/|app/nasm/(qt_|output_window|result_window)" "Qt, windows.h, the editor, a platform implementation or the application above it"
# app/nasm: the build core and the converter (pellicor_nasm) use no Qt; the Qt windows and the
# event-loop wait (pellicor_nasm_widgets) are the files listed here.
nasm_qt_files='^app/nasm/(qt_[a-z_]+|output_window|result_window)\.(h|cpp)$'
if [ -d app/nasm ]; then
    hits=$(find app/nasm -maxdepth 1 \( -name '*.h' -o -name '*.cpp' \) | sort | grep -vE "$nasm_qt_files" |
        xargs -r grep -nE "^[[:space:]]*#[[:space:]]*include[[:space:]]*[<\"]($qt|app/nasm/(qt_|output_window|result_window))" 2>/dev/null)
    if [ -n "$hits" ]; then
        echo "layering: app/nasm's build core must not include Qt or its Qt windows:"
        echo "$hits"
        status=1
    fi
fi
exit $status
