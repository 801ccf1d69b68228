# Thin wrapper for those who have make; tools/dev.sh does the work.
.PHONY: run reset test
run:
	bash tools/dev.sh run
reset:
	bash tools/dev.sh reset
test:
	bash tools/dev.sh test
