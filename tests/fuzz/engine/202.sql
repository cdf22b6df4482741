select replace(description, '
', '|'), replace(trigger_body, '
', '|') from user_triggers