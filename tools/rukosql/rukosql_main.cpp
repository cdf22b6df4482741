// rukosql [-c] USER[/PASSWORD]@SERVICE [SCRIPT]
// rukosql [-c] DATABASE USER[/PASSWORD] [SCRIPT]
//
// Runs a SQL*Plus-style script (or standard input) as SQL*Plus does: each statement runs as
// soon as the line that completes it is read, so typed and piped statements run at once. The
// first form logs on through the session class ("local", "local:PATH" or a server through the
// client library); the second to the local database in the file DATABASE (a first argument
// with "@" is read as the first form). Query results go to standard output; errors go to
// standard error as "line N: ORA-nnnnn: text". The first error stops the script with exit
// status 1, its uncommitted work rolled back, unless -c is given: then the script goes on with
// the next statement. Work left open at the end (or at EXIT or QUIT) is committed, as SQL*Plus
// does. On a terminal, rukosql prompts "SQL> " and numbers the continuation lines.
//
// Without "/PASSWORD" the password is asked on the terminal, unechoed, or, when standard input
// is not a terminal, read from its first line. A password given on the command line is blanked
// from the process's arguments once read.
//
// Besides SQL and the SQL*Plus commands of a script, rukosql runs:
//   CONNECT USER[/PASSWORD][@SERVICE]  commits, then logs on anew (to the same database or
//       service when no "@" is given); the password is asked as at the start, the next line of
//       standard input standing for the terminal;
//   DDL [owner.]name[, name ...] TO 'file' [DROP] [DEPENDENT] [DATA] [DATAONLY] [COMMIT100]
//       [STORAGE] [OWNER]  writes the CREATE script of named objects to a file
//       (ddl/ddl_command.h);
//   UNLOAD [owner.]name TO 'file' [HEADER ON|OFF] [SEPARATOR COMMA|TAB]
//          [DELIMITER DOUBLE|SINGLE|NONE] [LIMIT n] [ENCODING UTF8|UTF8BOM|CP932]
//   LOAD [owner.]name FROM 'file' [KEY col[, col ...]] [HEADER ON|OFF] [SEPARATOR COMMA|TAB]
//        [DELIMITER DOUBLE|SINGLE|NONE] [COMMIT END|EVERY] [ENCODING UTF8|UTF8BOM|CP932]
//       write a table's or view's rows to a CSV file and read a CSV file into a table
//       (csv/csv_command.h), each printing its count on a line of its own ("n rows written",
//       "n rows loaded").
// DDL, UNLOAD and LOAD work through a session of their own, so the script's work is committed
// first, as a DDL statement would.
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>

#include "base/ascii_case.h"
#include "connection.h"
#include "csv/csv_command.h"
#include "db/oci_session.h"
#include "ddl/ddl_command.h"
#include "localdb/script/script_runner.h"
#include "logon_text.h"
#include "password_prompt.h"

namespace {

int usage() {
    std::cerr << "usage: rukosql [-c] USER[/PASSWORD]@SERVICE [SCRIPT]\n"
                 "       rukosql [-c] DATABASE USER[/PASSWORD] [SCRIPT]\n";
    return 2;
}

// Blanks the password of a logon argument in the process's arguments.
void blankPassword(char* logonArg) {
    char* slash = std::strchr(logonArg, '/');
    if (!slash) return;
    char* at = std::strrchr(slash, '@');
    std::memset(slash + 1, 'x', at ? static_cast<std::size_t>(at - slash - 1) : std::strlen(slash + 1));
}

// The password of `logon`: given, asked on the terminal, or the next line of standard input.
std::optional<std::string> passwordOf(const rukosql::LogonText& logon, localdb::ScriptLineReader& input) {
    if (logon.password) return logon.password;
    if (isatty(STDIN_FILENO)) return rukosql::readPassword("Enter password: ");
    std::string line;
    if (!input.next(line)) return std::nullopt;
    return line;
}

const char* const kNoPassword = "rukosql: no password given";

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// Logs `connection` on as `logon` says; without a service, to `database` when given, else to the
// connection's last place and kind.
bool logon(rukosql::Connection& connection, const rukosql::LogonText& logon, const std::string& password,
           const std::optional<std::string>& database, std::string& error) {
    if (logon.service) return connection.logonService(*logon.service, logon.user, password, error);
    if (database) return connection.logonDatabase(*database, logon.user, password, error);
    if (connection.throughService())
        return connection.logonService(connection.place(), logon.user, password, error);
    return connection.logonDatabase(connection.place(), logon.user, password, error);
}

}  // namespace

int main(int argc, char** argv) {
    bool continueOnError = false;
    int arg = 1;
    if (arg < argc && std::strcmp(argv[arg], "-c") == 0) {
        continueOnError = true;
        ++arg;
    }
    const int count = argc - arg;
    if (count < 1 || count > 3) return usage();
    const bool serviceForm = std::strchr(argv[arg], '@') != nullptr;
    if (serviceForm ? count > 2 : count < 2) return usage();
    std::optional<std::string> database;
    if (!serviceForm) database = argv[arg++];
    char* logonArg = argv[arg++];
    const char* scriptPath = arg < argc ? argv[arg] : nullptr;
    rukosql::LogonText first = rukosql::parseLogon(logonArg);
    blankPassword(logonArg);

    std::ifstream file;
    if (scriptPath) {
        file.open(scriptPath, std::ios::binary);
        if (!file) {
            std::cerr << "rukosql: cannot open " << scriptPath << ": " << std::strerror(errno) << '\n';
            return 1;
        }
    }
    localdb::ScriptLineReader input(std::cin);
    localdb::ScriptLineReader fileInput(file);
    localdb::ScriptLineReader& script = scriptPath ? fileInput : input;
    const bool interactive = !scriptPath && isatty(STDIN_FILENO);

    rukosql::Connection connection;
    const bool passwordFromScript = !first.password && !isatty(STDIN_FILENO) && !scriptPath;
    {
        std::optional<std::string> password = passwordOf(first, input);
        if (!password) {
            std::cerr << kNoPassword << '\n';
            return 1;
        }
        std::string error;
        bool ok = logon(connection, first, *password, database, error);
        password->assign(password->size(), '\0');
        if (!ok) {
            std::cerr << error << '\n';
            return 1;
        }
    }

    localdb::ScriptOptions options;
    options.continueOnError = continueOnError;
    options.out = &std::cout;
    options.errors = &std::cerr;
    COciSession catalog;
    localdb::ScriptRunner* runner =
        nullptr;  // set once made; the password line of CONNECT is one of its lines
    options.clientCommand = [&](const std::string& command, std::string& error) {
        const std::string word = ruko::asciiUpperText(command.substr(0, command.find_first_of(" \t")));
        if (word == "CONNECT" || word == "CONN") {
            rukosql::LogonText next =
                rukosql::parseLogon(trimmed(std::string_view(command).substr(word.size())));
            if (!connection.commit(error)) return false;
            catalog.Logoff();
            if (!next.password && !isatty(STDIN_FILENO) && &script == &input && runner) runner->skipLine();
            std::optional<std::string> password = passwordOf(next, input);
            if (!password) {
                connection.logoff();
                error = kNoPassword;
                return false;
            }
            bool ok = logon(connection, next, *password, std::nullopt, error);
            password->assign(password->size(), '\0');
            return ok;
        }
        const std::string owner = ruko::asciiUpperText(connection.user());
        // Commits the script's work and logs the command's own session on; false with the error.
        const auto openCatalog = [&] {
            if (!connection.commit(error)) return false;
            if (!catalog.IsConnected() && catalog.Logon(connection.user().c_str(), connection.password().c_str(),
                                                        connection.service().c_str()) != 0) {
                error = catalog.GetErrorText();
                return false;
            }
            return true;
        };
        if (csv::isCsvCommand(command)) {
            std::optional<csv::CsvCommand> parsed = csv::parseCsvCommand(command, owner, error);
            if (!parsed || !openCatalog()) return false;
            std::string report;
            if (!csv::runCsvCommand(catalog, *parsed, report, error)) return false;
            std::cout << report << '\n';
            std::cout.flush();
            return true;
        }
        if (!ddlscript::isDdlCommand(command)) return true;
        std::optional<ddlscript::DdlCommand> ddl = ddlscript::parseDdlCommand(command, owner, error);
        if (!ddl || !openCatalog()) return false;
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        return ddlscript::runDdlCommand(catalog, *ddl, local, error);
    };

    localdb::ScriptRunner scriptRunner(connection, options);
    runner = &scriptRunner;
    if (passwordFromScript) scriptRunner.skipLine();
    std::string line;
    for (;;) {
        if (interactive) {
            const int open = scriptRunner.openLines();
            if (open == 0)
                std::cout << "SQL> ";
            else
                std::cout << (open + 1 < 10 ? "  " : " ") << open + 1 << "  ";
            std::cout.flush();
        }
        if (!script.next(line)) break;
        if (!scriptRunner.feedLine(line)) break;
    }
    scriptRunner.finish();
    if (interactive && !scriptRunner.result().exited) std::cout << '\n';
    std::cout.flush();
    std::string error;
    if (scriptRunner.result().errorCount > 0 && !continueOnError) {
        connection.rollback();
        return 1;
    }
    if (!connection.commit(error)) {
        std::cerr << error << '\n';
        return 1;
    }
    return 0;
}
