// The UI seams: message and file-dialog services answerable by tests, IDs on widgets and actions.
#include <gtest/gtest.h>

#include <QAction>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

#include "core/services/control_id.h"
#include "core/services/file_dialog_service.h"
#include "core/services/message_service.h"
#include "core/services/recording_file_dialog_service.h"
#include "core/services/recording_message_service.h"
#include "tests/app/qt_test_app.h"

namespace ruko {
namespace {

// These tests put recording services in place of the real dialogs and look up widgets and actions
// by number. A scope object makes a recorder the current service for as long as it lives, and
// calls through instance() then reach the recorder. Answers are queued before the calls that use
// them up, and each call is logged with its kind and text or request. The control test builds
// small widget trees and searches them from the top.
TEST(MessageServiceTest, RecordsMessagesAndAnswersQuestionsInOrder) {
    RecordingMessageService recorder;
    ScopedMessageService scope(recorder);
    recorder.answerNext(false);
    recorder.answerNext(true);
    // Used once the queue is empty: q1 takes false, q2 takes true, and q3 falls back to this
    // answer.
    recorder.setDefaultAnswer(false);

    MessageService::instance().information(QStringLiteral("info"));
    MessageService::instance().error(QStringLiteral("ORA-01017"));
    EXPECT_FALSE(MessageService::instance().askYesNo(QStringLiteral("q1")));
    EXPECT_TRUE(MessageService::instance().askOkCancel(QStringLiteral("q2")));
    EXPECT_FALSE(MessageService::instance().askYesNo(QStringLiteral("q3")));

    // Messages and questions share one log in the order of the calls, so two messages and three
    // questions make five entries.
    ASSERT_EQ(recorder.entries().size(), 5u);
    EXPECT_EQ(recorder.entries()[0].kind, MessageService::Kind::Information);
    EXPECT_EQ(recorder.entries()[1].kind, MessageService::Kind::Error);
    EXPECT_EQ(recorder.entries()[1].text, QStringLiteral("ORA-01017"));
    EXPECT_EQ(recorder.entries()[2].kind, MessageService::Kind::YesNo);
    EXPECT_EQ(recorder.entries()[3].kind, MessageService::Kind::OkCancel);
    EXPECT_EQ(recorder.lastText(), QStringLiteral("q3"));
}

// Each scope puts back the service it found, so scopes must end in the reverse order of their
// creation. The recorders are declared outside the blocks so that they outlive the scopes and can
// still be read afterwards.
TEST(MessageServiceTest, ScopesNestAndRestoreThePreviousService) {
    RecordingMessageService outer;
    RecordingMessageService inner;
    // Kept to compare addresses at the end: the very same service must be back, not just one of
    // the same type.
    MessageService* const shown = &MessageService::instance();
    {
        ScopedMessageService outerScope(outer);
        {
            ScopedMessageService innerScope(inner);
            MessageService::instance().warning(QStringLiteral("w"));
        }
        MessageService::instance().warning(QStringLiteral("x"));
    }
    EXPECT_EQ(&MessageService::instance(), shown);
    ASSERT_EQ(inner.entries().size(), 1u);
    EXPECT_EQ(inner.lastText(), QStringLiteral("w"));
    ASSERT_EQ(outer.entries().size(), 1u);
    EXPECT_EQ(outer.lastText(), QStringLiteral("x"));
}

// One queue serves all kinds of dialog. The save takes the first path and the folder choice the
// second, whatever kind each was meant for.
TEST(FileDialogServiceTest, AnswersInOrderThenCancels) {
    RecordingFileDialogService recorder;
    ScopedFileDialogService scope(recorder);
    recorder.answerNext(QStringLiteral("/tmp/a.csv"));
    recorder.answerNext(QStringLiteral("/tmp/dir"));

    FileDialogRequest request{QStringLiteral("save"), QStringLiteral("/tmp/*.CSV"), QString(),
                              QStringLiteral("CSV")};
    EXPECT_EQ(FileDialogService::instance().saveFile(nullptr, request), QStringLiteral("/tmp/a.csv"));
    EXPECT_EQ(
        FileDialogService::instance().chooseFolder(nullptr, QStringLiteral("pick"), QStringLiteral("/x")),
        QStringLiteral("/tmp/dir"));
    // The queue is empty by now, and an empty path is how a cancelled dialog is reported.
    EXPECT_TRUE(FileDialogService::instance().openFile(nullptr, request).isEmpty());

    // The cancelled call is logged as well, so two answers lead to three entries.
    ASSERT_EQ(recorder.entries().size(), 3u);
    EXPECT_EQ(recorder.entries()[0].kind, FileDialogService::Kind::SaveFile);
    EXPECT_EQ(recorder.entries()[0].request.initialPath, QStringLiteral("/tmp/*.CSV"));
    EXPECT_EQ(recorder.entries()[1].kind, FileDialogService::Kind::ChooseFolder);
    // chooseFolder takes no request, so its start folder is recorded as the request's initialPath.
    EXPECT_EQ(recorder.entries()[1].request.initialPath, QStringLiteral("/x"));
    EXPECT_EQ(recorder.entries()[2].kind, FileDialogService::Kind::OpenFile);
}

// The input alternates names and patterns and ends with two bars. "CSV|*.csv;*.txt||" becomes "CSV
// (*.csv *.txt)": the patterns go in brackets, separated by spaces. A name that already shows its
// pattern does not get it twice, and "*.*" becomes "*", which also matches names without a dot.
TEST(FileDialogServiceTest, PipeFiltersBecomeQtFilters) {
    struct Case {
        const char* pipe;
        const char* qt;
    };
    const Case cases[] = {
        {"SQL Files (*.sql)|*.sql|Text Files (*.txt)|*.txt|All Files (*.*)|*.*||",
         "SQL Files (*.sql);;Text Files (*.txt);;All Files (*)"},
        {"CSV|*.csv;*.txt||", "CSV (*.csv *.txt)"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(qtFilterFromPipeList(QString::fromUtf8(c.pipe)), QString::fromUtf8(c.qt)) << c.pipe;
    }
}

TEST(ControlIdTest, FindsWidgetsAndActionsByNumber) {
    test::qtApp();
    QDialog dialog;
    auto* edit = new QLineEdit(&dialog);
    auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
    setControlId(&dialog, 134);
    setControlId(edit, 1001);
    setControlId(ok, kIdOk);

    EXPECT_EQ(findControl(&dialog, 1001), edit);
    EXPECT_EQ(findControlAs<QPushButton>(&dialog, kIdOk), ok);
    // The number exists but belongs to a line edit, so asking for a button gives null instead of a
    // wrong cast.
    EXPECT_EQ(findControlAs<QPushButton>(&dialog, 1001), nullptr);
    // The search includes the widget it starts from, not just its children.
    EXPECT_EQ(findControl(&dialog, 134), &dialog);
    EXPECT_EQ(findControl(&dialog, 1002), nullptr);
    EXPECT_EQ(findControl(nullptr, 1001), nullptr);
    // A widget that was never given a number reports 0, so 0 can't serve as a real ID.
    EXPECT_EQ(controlId(new QLineEdit(&dialog)), 0);

    QWidget window;
    auto* bar = new QMenuBar(&window);
    QMenu* menu = bar->addMenu(QStringLiteral("File"));
    QAction* connect = menu->addAction(QStringLiteral("Connect"));
    setCommandId(connect, 32777);
    // Only a child of the window, not added with addAction, so it is missing from
    // window.actions(). Finding it takes a search through the child objects.
    auto* owned = new QAction(QStringLiteral("Hidden"), &window);
    setCommandId(owned, 32778);
    auto* added = new QAction(QStringLiteral("Shortcut"), &window);
    window.addAction(added);
    setCommandId(added, 57664);

    EXPECT_EQ(findAction(&window, 32777), connect);
    EXPECT_EQ(findAction(&window, 32778), owned);
    EXPECT_EQ(findAction(&window, 57664), added);
    EXPECT_EQ(commandId(connect), 32777);
    EXPECT_EQ(findAction(&window, 32826), nullptr);
}

}  // namespace
}  // namespace ruko
