#include "TfrmMain.h"

// The window's preferences dialog and the Server menu.

namespace desk {

void TfrmMain::setUpPreferences() {}

} // namespace desk
