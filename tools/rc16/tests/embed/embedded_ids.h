/* Names 7 and 3, the ids embed_test.cpp looks up as literals. */
#define ID_DATA 7
#define ID_TEXT 3
