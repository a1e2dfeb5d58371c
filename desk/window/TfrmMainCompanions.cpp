#include "TfrmMain.h"

// The window's companion programs, help and About.

namespace desk {

void TfrmMain::setUpCompanions() {}

} // namespace desk
