-- Stock-costing methods: 1 oldest entry first, 2 newest entry first,
-- 3 weighted average (no behaviour of its own), 4 the batch chosen on the line.
INSERT INTO metodastoc (idmetodastoc, metodastoc) VALUES
(1, 'FIFO'),
(2, 'LIFO'),
(3, 'CMP'),
(4, 'SELECTIV');
