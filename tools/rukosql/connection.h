// rukosql's connection: the target its script runs on, logged on either to a local database
// file directly (the DATABASE USER form) or through the session class to a service ("local",
// "local:PATH" or a server through the client library).
//
// Invariants: at most one of the two sessions is open; when neither is, every statement fails
// with "SP2-0640: Not connected". The password is kept only as long as the DDL command may need
// it for a session of its own, and overwritten when replaced and at destruction.
#pragma once

#include <memory>
#include <string>

#include "db/oci_session.h"
#include "localdb/engine.h"
#include "localdb/script/script_runner.h"

namespace rukosql {

class Connection : public localdb::StatementTarget {
  public:
    ~Connection() override;

    // Logs off, then on to the local database in the file `database`.
    bool logonDatabase(const std::string& database, const std::string& user, const std::string& password,
                       std::string& error);
    // Logs off, then on to `service` through the session class.
    bool logonService(const std::string& service, const std::string& user, const std::string& password,
                      std::string& error);
    void logoff();
    bool connected() const { return local_ || remote_.IsConnected(); }
    // Whether the last logon (successful or not) named a service rather than a database file.
    bool throughService() const { return throughService_; }
    // The database file or service name of the last logon.
    const std::string& place() const { return place_; }
    // The service a session of the session class reaches the same database through.
    std::string service() const { return throughService_ ? place_ : "local:" + place_; }
    const std::string& user() const { return user_; }
    const std::string& password() const { return password_; }

    bool commit(std::string& error);
    void rollback();

    bool run(const std::string& sql, localdb::QueryOutput& rows, std::string& error, int& offset) override;

  private:
    void remember(const std::string& place, const std::string& user, const std::string& password,
                  bool service);
    bool runRemote(const std::string& sql, localdb::QueryOutput& rows, std::string& error);

    std::unique_ptr<localdb::Session> local_;
    COciSession remote_;
    bool throughService_ = false;
    std::string place_, user_, password_;
};

}  // namespace rukosql
