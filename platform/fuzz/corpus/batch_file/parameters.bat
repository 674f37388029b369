@echo off
echo Running %0 with %1 and %2
if exist %1 type %1
dir %2 > list.txt
type list.txt
del list.txt
