#include "TfrmMain.h"

// The window's interface languages.

namespace desk {

void TfrmMain::setUpInterface() {}

void TfrmMain::RestoreInterfaceLanguage() {}

} // namespace desk
