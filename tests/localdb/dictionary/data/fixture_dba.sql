REM The fixture's users, run by the database's first user SYSTEM (a DBA).
CREATE USER APP IDENTIFIED BY app;
CREATE USER OTHER IDENTIFIED BY other;
CREATE USER VIEWER IDENTIFIED BY viewer;
