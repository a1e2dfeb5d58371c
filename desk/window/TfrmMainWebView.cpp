#include "TfrmMain.h"

// The window's web view.

namespace desk {

void TfrmMain::setUpWebView() {}

void TfrmMain::InitWebViewFields() {}

} // namespace desk
