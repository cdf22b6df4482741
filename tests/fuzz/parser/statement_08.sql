select date '2024-01-02', 1.5e-3, .5, "a""b" /* c */ -- d
 from dual