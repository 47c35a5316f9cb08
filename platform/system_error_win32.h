// Windows error codes as the errno numbers the framework's file classes report everywhere.
#pragma once

namespace platform {

// The errno number closest to a GetLastError() code (EIO for codes without a counterpart).
int ErrnoFromWin32Error(unsigned long error);

}  // namespace platform
