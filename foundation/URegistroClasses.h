// The record classes by name, registered where the program starts. A class
// that registered itself from a static initialiser would be lost whenever the
// static link drops its object file because nothing else names it.
#pragma once

// Registers every record class of the program; calling it again does no harm.
// The main block calls it first thing, and so do the tests.
void RegistrarClassesDeRegistro();
