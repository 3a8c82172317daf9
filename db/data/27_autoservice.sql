-- Execution statuses the program writes by number: 1 on every save of an
-- order and on every new line, 12 on a cancelled order.
INSERT INTO s_statusexecutie (idstatusexecutie, denstatusexecutie, ordine) VALUES
    (1, 'IN LUCRU', 1),
    (12, 'ANULATA', 12);
