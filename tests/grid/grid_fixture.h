// The grid's widget tests' world: the shared local-database fixture with a table of numbers,
// texts, dates and NULLs, the application object logged on as SCOTT, and helpers that open a
// grid window, answer the next modal dialog and wait for a load to end.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <memory>

#include "grid/ui/grid_dlg.h"
#include "grid/ui/grid_model.h"
#include "tests/app/local_database_fixture.h"
#include "tests/app/logon_without_dialog.h"

namespace ruko::test {

// The watches of onNextModal not yet used.
inline std::vector<QPointer<QTimer>>& pendingModalWatches() {
    static std::vector<QPointer<QTimer>> watches;
    return watches;
}

// Ends the watches that found no dialog (so none acts in a later test).
inline void cancelPendingModals() {
    for (QPointer<QTimer>& t : pendingModalWatches()) delete t.data();
    pendingModalWatches().clear();
}

// Runs `act` on the next modal dialog once it is shown.
inline void onNextModal(std::function<void(QWidget*)> act) {
    auto* timer = new QTimer;
    pendingModalWatches().emplace_back(timer);
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr) return;
        timer->stop();
        timer->deleteLater();
        act(modal);
    });
    timer->start();
}

inline void waitLoaded(grid::CGridDlg& g) {
    QElapsedTimer clock;
    clock.start();
    while (g.loading() && clock.elapsed() < 20000) QApplication::processEvents();
}

class GridFixture : public LocalDatabaseFixture {
  protected:
    void SetUp() override {
        LocalDatabaseFixture::SetUp();
        if (HasFatalFailure()) return;
        for (const char* sql : {
                 "CREATE TABLE SCOTT.T (ID NUMBER, NAME VARCHAR2(30), HIRED DATE, AMT NUMBER(10,2))",
                 "INSERT INTO SCOTT.T VALUES (100, 'hundred', TO_DATE('2020-01-02', 'YYYY-MM-DD'), 1.5)",
                 "INSERT INTO SCOTT.T VALUES (9, NULL, NULL, NULL)",
                 "INSERT INTO SCOTT.T VALUES (10, '   ', TO_DATE('2021-03-04', 'YYYY-MM-DD'), 12.25)",
                 "CREATE TABLE SCOTT.EMPTY (ID NUMBER)",
                 "COMMIT",
             }) {
            admin(sql);
        }
        const LoginLogic::Outcome outcome =
            logOnWithoutDialog(*store_, app_, QStringLiteral("SCOTT"), QStringLiteral("tiger"), service());
        ASSERT_TRUE(outcome.ok) << outcome.errorText.toStdString();
        // As the main window does when it is made.
        ASSERT_EQ(app_.LogonMainSession(), 0) << app_.session.GetErrorText();
    }

    void TearDown() override {
        cancelPendingModals();
        for (QPointer<grid::CGridDlg>& g : grids_) delete g.data();
        grids_.clear();
        LocalDatabaseFixture::TearDown();
    }

    grid::GridServices services() {
        return {app_.session,
                {app_.loginUser, app_.loginPassword, app_.loginService},
                *store_,
                messages_,
                app_.serverVersion};
    }

    static grid::GridTarget table(const char* name, bool edit = false, bool withConditions = false) {
        grid::GridTarget t;
        t.hasOwner = true;
        t.owner = "SCOTT";
        t.object = name;
        t.edit = edit;
        t.withConditions = withConditions;
        t.columns = {
            {"1", "ID", "NUMBER"}, {"2", "NAME", "VARCHAR2"}, {"3", "HIRED", "DATE"}, {"4", "AMT", "NUMBER"}};
        return t;
    }

    static grid::GridTarget savedQuery(int slot) {
        grid::GridTarget t;
        t.slot = slot;
        return t;
    }

    // Opens a grid window as the tree does; null when it went before it was shown.
    grid::CGridDlg* open(grid::GridTarget target) { return open(std::move(target), services()); }
    grid::CGridDlg* open(grid::GridTarget target, grid::GridServices with) {
        grid::CGridDlg* g = grid::CGridDlg::open(std::move(target), with);
        if (g != nullptr) grids_.emplace_back(g);
        return g;
    }

    // The texts of column `c` of the grid, top to bottom.
    static std::vector<std::string> column(grid::CGridDlg& g, int c) {
        std::vector<std::string> out;
        for (int r = 0; r < g.model().rowCount(); ++r) out.push_back(g.model().text(r, c).toStdString());
        return out;
    }

    std::vector<QPointer<grid::CGridDlg>> grids_;
};

}  // namespace ruko::test
