// The program's main block.
#pragma once

// Shows the opening form while the start-up check runs, creates the main
// window when it succeeded and runs the message loop. Reads no arguments.
int ExecutarPrograma(int argc, char **argv);
