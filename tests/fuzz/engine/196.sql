select type, line, replace(text, '
', '|') from user_source where name = 'RAISE_SAL' order by line