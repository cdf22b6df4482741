// The QApplication that widget tests need: made before the first test and destroyed after the
// last one (so that Qt releases its font and platform resources before the leak check).
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <memory>

namespace ruko::test {

class QtAppEnvironment final : public ::testing::Environment {
  public:
    void SetUp() override {
        static int argc = 1;
        static char name[] = "ruko_test";
        static char* argv[] = {name, nullptr};
        app() = std::make_unique<QApplication>(argc, argv);
    }
    void TearDown() override { app().reset(); }

    static std::unique_ptr<QApplication>& app() {
        static std::unique_ptr<QApplication> instance;
        return instance;
    }
};

inline ::testing::Environment* const kQtAppEnvironment =
    ::testing::AddGlobalTestEnvironment(new QtAppEnvironment);

// The test program's QApplication.
inline QApplication& qtApp() { return *QtAppEnvironment::app(); }

}  // namespace ruko::test
