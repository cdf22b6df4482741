// rukosql [-c] DATABASE USER[/PASSWORD] [SCRIPT]
//
// Runs a SQL*Plus-style script (or standard input) against the local database in the file
// DATABASE. Query results go to standard output; errors go to standard error as
// "line N: ORA-nnnnn: text". The first error stops the script with exit status 1, its
// uncommitted work rolled back, unless -c is given: then the script goes on with the next
// statement. Work left open at the end (or at EXIT) is committed, as SQL*Plus does.
// Without "/PASSWORD" the password is asked on the terminal, unechoed; a password given on
// the command line is blanked from the process's arguments once read.
//
// Besides SQL and the SQL*Plus commands of a script, rukosql runs the DDL command, which
// writes the CREATE script of named objects to a file (ddl/ddl_command.h):
//   DDL [owner.]name[, name ...] TO 'file' [DROP] [DEPENDENT] [DATA] [DATAONLY] [COMMIT100]
//       [STORAGE] [OWNER]
// and the UNLOAD and LOAD commands, which write a table's or view's rows to a CSV file and
// read a CSV file into a table (csv/csv_command.h):
//   UNLOAD [owner.]name TO 'file' [HEADER ON|OFF] [SEPARATOR COMMA|TAB]
//          [DELIMITER DOUBLE|SINGLE|NONE] [LIMIT n] [ENCODING UTF8|UTF8BOM|CP932]
//   LOAD [owner.]name FROM 'file' [KEY col[, col ...]] [HEADER ON|OFF] [SEPARATOR COMMA|TAB]
//        [DELIMITER DOUBLE|SINGLE|NONE] [COMMIT END|EVERY] [ENCODING UTF8|UTF8BOM|CP932]
// Each prints its count on a line of its own ("n rows written", "n rows loaded").
// They work through a session of their own, so the script's work is committed first, as a
// DDL statement would.
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>

#include "base/ascii_case.h"
#include "csv/csv_command.h"
#include "db/oci_session.h"
#include "ddl/ddl_command.h"
#include "localdb/engine.h"
#include "localdb/script/script_runner.h"
#include "password_prompt.h"

namespace {

int usage() {
    std::cerr << "usage: rukosql [-c] DATABASE USER[/PASSWORD] [SCRIPT]\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    bool continueOnError = false;
    int arg = 1;
    if (arg < argc && std::strcmp(argv[arg], "-c") == 0) {
        continueOnError = true;
        ++arg;
    }
    if (argc - arg < 2 || argc - arg > 3) return usage();
    std::string database = argv[arg];
    char* logonArg = argv[arg + 1];
    const char* scriptPath = argc - arg == 3 ? argv[arg + 2] : nullptr;

    std::string user, password;
    if (char* slash = std::strchr(logonArg, '/')) {
        user.assign(logonArg, slash);
        password = slash + 1;
        std::memset(slash + 1, 'x', std::strlen(slash + 1));
    } else {
        user = logonArg;
        std::optional<std::string> typed = rukosql::readPassword("Enter password: ");
        if (!typed) {
            std::cerr << "rukosql: no password given and no terminal to ask for it\n";
            return 1;
        }
        password = *typed;
    }

    std::string script;
    if (scriptPath) {
        std::ifstream in(scriptPath, std::ios::binary);
        if (!in) {
            std::cerr << "rukosql: cannot open " << scriptPath << ": " << std::strerror(errno) << '\n';
            return 1;
        }
        script.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } else {
        script.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    }

    localdb::OraError err;
    std::unique_ptr<localdb::Session> session = localdb::Session::logon(database, user, password, err);
    if (!session) {
        std::cerr << err.text() << '\n';
        return 1;
    }
    std::ios::sync_with_stdio(false);
    localdb::ScriptOptions options;
    options.continueOnError = continueOnError;
    options.out = &std::cout;
    options.errors = &std::cerr;
    COciSession catalog;
    // Commits the script's work and logs the command's own session on; false with the error.
    const auto openCatalog = [&](std::string& error) {
        localdb::OraError commitError;
        if (!session->commit(commitError)) {
            error = commitError.text();
            return false;
        }
        const std::string service = "local:" + database;
        if (!catalog.IsConnected() && catalog.Logon(user.c_str(), password.c_str(), service.c_str()) != 0) {
            error = catalog.GetErrorText();
            return false;
        }
        return true;
    };
    options.clientCommand = [&](const std::string& command, std::string& error) {
        const std::string owner = ruko::asciiUpperText(user);
        if (csv::isCsvCommand(command)) {
            std::optional<csv::CsvCommand> parsed = csv::parseCsvCommand(command, owner, error);
            if (!parsed || !openCatalog(error)) return false;
            std::string report;
            if (!csv::runCsvCommand(catalog, *parsed, report, error)) return false;
            std::cout << report << '\n';
            return true;
        }
        if (!ddlscript::isDdlCommand(command)) return true;
        std::optional<ddlscript::DdlCommand> ddl = ddlscript::parseDdlCommand(command, owner, error);
        if (!ddl || !openCatalog(error)) return false;
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        return ddlscript::runDdlCommand(catalog, *ddl, local, error);
    };
    localdb::ScriptResult result = localdb::runScript(*session, script, options);
    password.assign(password.size(), '\0');
    std::cout.flush();
    if (result.errorCount > 0 && !continueOnError) {
        session->rollback(err);
        return 1;
    }
    if (!session->commit(err)) {
        std::cerr << err.text() << '\n';
        return 1;
    }
    return 0;
}
