select replace(text, '
', '|') from user_source where name = 'PKG' and type = 'PACKAGE BODY' and line = 1