// The application's language record in the Qt shell: the component's record held by the Qt
// widget host.
#pragma once

#include "app/logic/component_language.h"

namespace app {

class LanguageRecord final : public ComponentLanguage {
public:
    // Needs a QApplication (the host registers the Qt unit windows).
    LanguageRecord();
};

}  // namespace app
