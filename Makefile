# Thin wrapper for those who have make; tools/dev.sh does the work.
.PHONY: run test
run:
	bash tools/dev.sh run
test:
	bash tools/dev.sh test
