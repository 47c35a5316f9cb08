// The application's language record in the Qt shell.
#include "app/qt/language_record.h"

#include "app/qt/qt_unit_host.h"

namespace app {

LanguageRecord::LanguageRecord() : ComponentLanguage(QtUnitHost::Instance()) {}

}  // namespace app
