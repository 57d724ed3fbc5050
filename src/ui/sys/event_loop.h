#pragma once

// Called before the application object exists: the program runs on Qt's own
// event loop instead of GLib's, and shows Qt's own file, colour and font
// dialogs, which need no GLib loop.
void KvUseOwnEventLoop();
