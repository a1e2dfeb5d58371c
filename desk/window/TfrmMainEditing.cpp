#include "TfrmMain.h"

// The window's editing and document commands.

namespace desk {

void TfrmMain::setUpEditing() {}

} // namespace desk
