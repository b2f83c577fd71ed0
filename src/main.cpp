// Entry point: start-up, then the frame loop until the program ends.
int main() { return 0; }
