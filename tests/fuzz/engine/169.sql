select table_name, column_name, replace(data_default, '
', '|') from user_tab_columns where table_name = 'Mixed Case' and column_id = 1