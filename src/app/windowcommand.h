// Running the main window: database errors reach the user as a message, never as a crash.
#pragma once

#include <functional>

class QString;
struct TKyrVexMainForm;

using KyrVexErrorDisplay = std::function<void(const QString& message)>;

// A modal message box over the active window.
void KyrVexShowErrorBox(const QString& message);

// Creates the window from the form and runs the event loop until it closes. When the database
// cannot be opened, shows the message (naming the database and the reason) and returns 1
// without showing the window. Errors that the database layer meets later go to `showError`
// too. Needs a QApplication.
int KyrVexRunMainWindow(const TKyrVexMainForm& form, const KyrVexErrorDisplay& showError = KyrVexShowErrorBox);

// No terminal option (--list, --save-csv, --save-json, --render, --save-form, --help) was
// given, so the program opens its window.
bool KyrVexCommandLineOpensWindow(int argc, char** argv);
