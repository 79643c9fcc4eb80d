/*
 * calc: a small calculator, the top-level module of the example tree.
 * This is a plain comment: kivra skips it.
 */

/**mainpage !The KIVRA example tree.
   A top-level module <b>calc</b> and a library <b>geom</b> with two
   modules. Every page of this web was written from the comments of
   these few files. */

/**module !Arithmetic on integers.
   The functions of this module never fail. */

/** !Largest operand the functions accept. */
#define CALC_MAX 1000000

/** !The larger of two values.
    Evaluates its arguments twice. */
#define CALC_MAXOF(a, b) ((a) > (b) ? (a) : (b))

/** !Number of calls made so far. */
extern int calc_calls;

/** !Adds two numbers.
    Returns <code>a + b</code>. */
int calc_add(int a, int b);

/**arith,_top_ !Multiplies two numbers.
    The most used function of the module. */
int calc_mul(int a, int b);
