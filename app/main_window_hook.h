// The seam where the main window joins the start-up: called once after the first successful
// login, it creates the main window (which logs the main session on with the login record,
// whatever the result of that logon) and returns it, or nullptr when the window cannot be
// made, which ends the program.
#pragma once

#include <QWidget>
#include <memory>

class CRukoApp;
class CRukoDoc;

std::unique_ptr<QWidget> CreateMainWindow(CRukoApp& app, CRukoDoc& doc);
