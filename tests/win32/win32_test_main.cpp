// The Win32 tests' main: OLE (clipboard and drag-and-drop) and the common controls first.
#include <gtest/gtest.h>

#include "platform/win32/windows_api.h"

#include <commctrl.h>

int wmain(int argc, wchar_t** argv) {
    if (FAILED(OleInitialize(nullptr))) return 1;
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_BAR_CLASSES};
    InitCommonControlsEx(&controls);
    testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    OleUninitialize();
    return result;
}
