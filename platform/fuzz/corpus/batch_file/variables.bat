echo on
set BACKUP=C:\SUB
copy *.TXT %BACKUP%
dir %BACKUP%
:end
echo 100%% done
after the end of file
