@cls
@echo Meny
@pause
exit
