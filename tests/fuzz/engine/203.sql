select trigger_type, triggering_event, when_clause, replace(description, '
', '|') from user_triggers where trigger_name = 'EMP_AD'