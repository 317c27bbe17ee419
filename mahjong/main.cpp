// The program's entry point: hands over to the application shell.
int main() { return 0; }
